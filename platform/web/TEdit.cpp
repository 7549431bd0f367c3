// TEdit in the page: its text is the <input>'s value.

#include "TEdit.h"

#include "Page.h"
#include "WebBackend.h"

std::string TEdit::Text() const
{
    return Page::EditText(Native().formId, Native().index);
}
