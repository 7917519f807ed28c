#pragma once
// The player's own booth and the booths of others.
//
// FIXME: the booth window comes with the booth's issue. Until then setting
// up a booth only keeps the number of rows asked for.
namespace GUI {

class CBoothMgr {
public:
    void SetupBooth(int rows) { m_nSetupRows = rows; }
    int GetSetupRows() const { return m_nSetupRows; }

private:
    int m_nSetupRows = 0;
};

} // namespace GUI

inline GUI::CBoothMgr g_stBoothMgr;
