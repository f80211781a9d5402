#pragma once

namespace render {

// Cairo keeps the last 256 scaled fonts that nothing uses any more (one font at one size), each with the
// glyphs it measured or drew, in case they are asked for again; nothing in its interface empties that
// store. Texts that shrink to fit try a new size with nearly every new value, so the store fills with
// sizes that never come back: about 3 MB of glyphs that stay. This pushes them all out: fonts of an
// empty font of its own, which never hold a glyph, take their places. Fonts in use are not touched, and
// the next use of a pushed-out size builds it again, the same.
void dropUnusedScaledFonts();

} // namespace render
