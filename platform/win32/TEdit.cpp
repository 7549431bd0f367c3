#include "TEdit.h"

#include "TNativeForm.h"
#include "Wide.h"

std::string TEdit::Text() const
{
    return Narrow(WindowText(Native().window));
}
