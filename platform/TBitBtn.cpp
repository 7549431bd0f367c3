// What a bitmap button is apart from its toolkit: its caption and its click.

#include "TBitBtn.h"

#include "TApplication.h"

std::string TBitBtn::Caption() const
{
    return Description().ShownCaption();
}

void TBitBtn::Click()
{
    CallEventHandler(OnClick);
}
