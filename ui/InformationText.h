#pragma once

#include <string>

// The caption and the text of the information box (Windows-1252; lines end with a carriage
// return alone and the last line has none).
inline const std::string kInformationCaption = "Informationen";
const std::string& InformationText();
