/*
 * Opens FreeType and fontconfig at run time and fills a table of function pointers from them,
 * without calling any of the bound functions. Each entry goes through bind, and the table is
 * marked available only when every lookup succeeded. GlyphSource tests that mark before it uses an
 * entry.
 */
#include "toolkit/font_services.hpp"

#include <dlfcn.h>

namespace ferrovec {

namespace {

// Fn is taken from the field, so the cast follows the signature in the library's header. Nothing
// checks that name and field belong together.
template <class Fn>
bool bind(void* library, const char* name, Fn& target)
{
    target = reinterpret_cast<Fn>(dlsym(library, name));
    return target != nullptr;
}

} // namespace

FontServices loadFontServices(const char* freetypeName, const char* fontconfigName)
{
    FontServices s;
    void* freetype = dlopen(freetypeName, RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = dlopen(fontconfigName, RTLD_NOW | RTLD_LOCAL);
    if (freetype == nullptr || fontconfig == nullptr)
        return s;
    bool ok = bind(freetype, "FT_Init_FreeType", s.initFreeType);
    // bind stands left of && so that it runs even after an earlier failure. A table may therefore
    // be partly filled, and only `available` tells whether it is usable.
    ok = bind(freetype, "FT_Done_FreeType", s.doneFreeType) && ok;
    ok = bind(freetype, "FT_New_Face", s.newFace) && ok;
    ok = bind(freetype, "FT_Done_Face", s.doneFace) && ok;
    ok = bind(freetype, "FT_Get_Char_Index", s.charIndex) && ok;
    ok = bind(freetype, "FT_Load_Glyph", s.loadGlyph) && ok;
    ok = bind(freetype, "FT_Get_Sfnt_Table", s.sfntTable) && ok;
    ok = bind(freetype, "FT_Outline_Transform", s.transformOutline) && ok;
    ok = bind(freetype, "FT_Outline_Embolden", s.emboldenOutline) && ok;
    ok = bind(fontconfig, "FcPatternCreate", s.patternCreate) && ok;
    ok = bind(fontconfig, "FcPatternDestroy", s.patternDestroy) && ok;
    ok = bind(fontconfig, "FcPatternAddString", s.patternAddString) && ok;
    ok = bind(fontconfig, "FcPatternAddInteger", s.patternAddInteger) && ok;
    ok = bind(fontconfig, "FcPatternAddBool", s.patternAddBool) && ok;
    ok = bind(fontconfig, "FcPatternGetString", s.patternGetString) && ok;
    ok = bind(fontconfig, "FcPatternGetInteger", s.patternGetInteger) && ok;
    ok = bind(fontconfig, "FcPatternGetBool", s.patternGetBool) && ok;
    ok = bind(fontconfig, "FcPatternGetMatrix", s.patternGetMatrix) && ok;
    ok = bind(fontconfig, "FcConfigSubstitute", s.configSubstitute) && ok;
    ok = bind(fontconfig, "FcDefaultSubstitute", s.defaultSubstitute) && ok;
    ok = bind(fontconfig, "FcFontMatch", s.fontMatch) && ok;
    s.available = ok;
    return s;
}

const FontServices& systemFontServices()
{
    // Initialised once, even when several threads arrive together. A failed load is kept as well
    // and not tried again.
    static const FontServices services = loadFontServices("libfreetype.so.6", "libfontconfig.so.1");
    return services;
}

} // namespace ferrovec
