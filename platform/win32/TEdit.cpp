/*
 * Reads the text from the native window, converted to Windows-1252.
 */
#include "TEdit.h"

#include "TNativeForm.h"
#include "WideText.h"

std::string TEdit::Text() const
{
    return Cp1252FromWide(WindowText(Native().window));
}
