// The look the form's fixed geometries were laid out for: the "Tahoma" family
// at 8 points and Qt's Fusion style, the same on every desktop.
#pragma once

namespace plumex::form {

// Makes the family "Tahoma" resolve to Tahoma or a font of the same metrics:
// uses an installed Tahoma, else registers Wine's metric-compatible Tahoma when
// it is installed, else substitutes Liberation Sans. Returns the family that
// "Tahoma" now resolves to. Needs the application object.
const char* installFormFont();

// installFormFont() and the Fusion style. Needs the application object.
void installFormLook();

} // namespace plumex::form
