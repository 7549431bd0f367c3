// What a bitmap button is apart from its toolkit: its kind's glyph, its caption and its click.

#include "TBitBtn.h"

#include "TApplication.h"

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
    return Description().ShownCaption();
}

void TBitBtn::Click()
{
    CallEventHandler(OnClick);
}
