// Qt's own messages (warnings, errors) into the error log, stamped like every
// other line written to standard error.
#pragma once

namespace plumex {

// Routes Qt's messages through the standard-error log stream; does nothing
// when the console log is not set up.
void installQtMessageLog();

} // namespace plumex
