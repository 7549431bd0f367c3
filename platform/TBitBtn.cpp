// What a bitmap button is apart from its toolkit: its kind's caption and glyph, and its click.

#include "TBitBtn.h"

#include "TApplication.h"

const char* KindCaption(TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKind::bkOK:
        return "OK";
    case TBitBtnKind::bkHelp:
        return "&Hilfe";
    case TBitBtnKind::bkClose:
        return "&Schlie\337en"; // ß is the single byte 0xDF
    case TBitBtnKind::bkCustom:
        break;
    }
    return "";
}

const char* KindGlyph(TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKind::bkOK:
        return "BBOK";
    case TBitBtnKind::bkHelp:
        return "BBHELP";
    case TBitBtnKind::bkClose:
        return "BBCLOSE";
    case TBitBtnKind::bkCustom:
        break;
    }
    return nullptr;
}

std::string TBitBtn::Caption() const
{
    const char* own = Description().caption;
    return own && *own ? own : KindCaption(Kind());
}

void TBitBtn::Click()
{
    CallEventHandler(OnClick);
}
