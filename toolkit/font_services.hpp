// FreeType and fontconfig, loaded when the first text is asked for rather
// than linked: the library loads and reads files on a machine without them,
// and only its text exports answer with an error code there. The same code
// serves both widths (the 32-bit library finds the i386 builds).
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace ferrovec {

struct FontServices {
    bool available = false; // every entry below is bound

    decltype(&::FT_Init_FreeType) initFreeType = nullptr;
    decltype(&::FT_Done_FreeType) doneFreeType = nullptr;
    decltype(&::FT_New_Face) newFace = nullptr;
    decltype(&::FT_Done_Face) doneFace = nullptr;
    decltype(&::FT_Get_Char_Index) charIndex = nullptr;
    decltype(&::FT_Load_Glyph) loadGlyph = nullptr;
    decltype(&::FT_Get_Sfnt_Table) sfntTable = nullptr;
    decltype(&::FT_Outline_Transform) transformOutline = nullptr;
    decltype(&::FT_Outline_Embolden) emboldenOutline = nullptr;

    decltype(&::FcPatternCreate) patternCreate = nullptr;
    decltype(&::FcPatternDestroy) patternDestroy = nullptr;
    decltype(&::FcPatternAddString) patternAddString = nullptr;
    decltype(&::FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&::FcPatternAddBool) patternAddBool = nullptr;
    decltype(&::FcPatternGetString) patternGetString = nullptr;
    decltype(&::FcPatternGetInteger) patternGetInteger = nullptr;
    decltype(&::FcPatternGetBool) patternGetBool = nullptr;
    decltype(&::FcPatternGetMatrix) patternGetMatrix = nullptr;
    decltype(&::FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&::FcFontMatch) fontMatch = nullptr;
};

// Binds the two libraries by these names; `available` is false when either
// is missing or lacks an entry. The libraries stay loaded for the process.
FontServices loadFontServices(const char* freetypeName, const char* fontconfigName);

// The process's services, bound once from the system's FreeType and
// fontconfig.
const FontServices& systemFontServices();

} // namespace ferrovec
