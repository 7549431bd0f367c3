/*
 * Reads a caption's access letter and matches typed characters against it.
 */
#include "AccessLetter.h"

#include "Cp1252.h"

char AccessLetter(std::string_view caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1];
        // Skips the pair's second ampersand: "A&&B" must not give 'B'.
        ++i;
    }
    return 0;
}

bool IsAccessLetter(char typed, char letter)
{
    return letter != 0 && LowerCp1252(typed) == LowerCp1252(letter);
}
