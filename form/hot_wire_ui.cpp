#include "form/hot_wire_ui.hpp"

#include "ui_hot_wire.h"

#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initFormResources() { Q_INIT_RESOURCE(ressource); }

namespace plumex::form {

bool registerResources()
{
    // The resource tree lives in a static library, whose own start-up
    // registration the linker may drop; this call keeps it and runs it.
    static const bool done = (initFormResources(), true);
    return done;
}

} // namespace plumex::form
