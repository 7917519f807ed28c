#pragma once
// GUI::CImageList: pictures found by name. GUI::CFaceImage, the one kind, is
// the face list of the chat memo: a name of digits is the number of a face
// registered with the text parser, any other name is looked up in one named
// list that every face list shares. The pictures belong to whoever added
// them; destroying any face list empties the shared one. Main thread only.
namespace GUI {

class CItemObj;

class CImageList {
public:
    virtual ~CImageList() = default;
    virtual CItemObj* GetImage(const char* name) = 0;
    virtual bool AddImage(const char* name, CItemObj* pImage) = 0;
};

class CFaceImage : public CImageList {
public:
    CFaceImage() = default;
    CFaceImage(const CFaceImage&) = delete;
    CFaceImage& operator=(const CFaceImage&) = delete;
    ~CFaceImage() override;

    // The face numbered by the name's leading digits (0 without any) when the
    // parser has that many faces, else the first entry of that exact name, else null.
    CItemObj* GetImage(const char* name) override;
    // False when either is null.
    bool AddImage(const char* name, CItemObj* pImage) override;
};

} // namespace GUI
