# Run by the build once the program is linked and stripped:
#   cmake -DTEMPLATE=<LIESMICH.txt.in> -DOUTPUT=<LIESMICH.txt> -DVERSION=<version>
#         -DPROGRAM=<Knobelwix.exe> -P <this file>
# Writes the read-me with the version, its title's underline and the SHA-256 of the program the
# ZIP holds, in the capitals that PowerShell's Get-FileHash shows; Windows-1252 and CR LF, as the
# template is.
set(KNOBELWIX_VERSION ${VERSION})
# The title "Knobelwix <version>" underlined over its whole width.
string(LENGTH "Knobelwix ${VERSION}" title_width)
string(REPEAT "=" ${title_width} KNOBELWIX_TITLE_UNDERLINE)
file(SHA256 ${PROGRAM} KNOBELWIX_PROGRAM_SHA256)
string(TOUPPER ${KNOBELWIX_PROGRAM_SHA256} KNOBELWIX_PROGRAM_SHA256)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY NEWLINE_STYLE CRLF)
