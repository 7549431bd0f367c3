/*
 * Supplies the information box's fixed text by reference to a single string that its callers
 * share.
 */
#include "InformationText.h"

const std::string& InformationText()
{
    // Built on the first call, so initialisers of other static objects can use it too.
    static const std::string text = "Knobelwix (V0.9)\r"
                                    "Kleines \"Knobelwix-Programm\" zur Frage: Was mache ich?\r"
                                    "\r"
                                    "Knobelwix-Team, 2026\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "Kontakt: knobelwix@example.org";
    return text;
}
