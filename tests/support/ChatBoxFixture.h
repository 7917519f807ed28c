#pragma once
// The program started headless in a copy of the sample folder, so the chat
// box and its filter are bound to the sample forms, with a scene whose main
// character "Me" (CommID 1) stands beside "Bob" (CommID 2).
#include "support/GameUIFixture.h"

#include "gui/controls/CItemEx.h"
#include "ui/social/CCozeForm.h"

#include <string>
#include <vector>

class CCharacter;

class ChatBoxFixture : public GameUIFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static GUI::CCozeForm& Coze() { return *GUI::CCozeForm::GetInstance(); }
    // The texts of a list's rows, top first.
    static std::vector<std::string> Rows(GUI::CList* list);
    static GUI::CItemEx* Row(GUI::CList* list, int index);

    CCharacter* m_pMe = nullptr;
    CCharacter* m_pBob = nullptr;
};
