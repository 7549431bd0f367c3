#pragma once

#include <QString>
#include <string>
#include <string_view>

// The crossing between the program's Windows-1252 texts and Qt's UTF-16, by the platform's one
// table (Cp1252.h).

QString FromCp1252(std::string_view text);

// A character that Windows-1252 cannot hold becomes "?".
std::string ToCp1252(QStringView text);
