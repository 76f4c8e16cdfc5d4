/*
 * Ties a GEOS context to an object's lifetime and turns a null result into a CalcError carrying
 * the text onError stored. Geometries from own are freed through this context's handle, so they
 * must be destroyed before it.
 */
#include "shaping/geos_context.hpp"

#include "shaping/calc_error.hpp"

namespace plumex {

GeosContext::GeosContext() : handle_(GEOS_init_r())
{
    if (!handle_)
        throw CalcError("GEOS could not start");
    // GEOS keeps this address for onError, so the object must not move.
    GEOSContext_setErrorMessageHandler_r(handle_, &GeosContext::onError, this);
}

GeosContext::~GeosContext() { GEOS_finish_r(handle_); }

void GeosContext::onError(const char* message, void* self)
{
    static_cast<GeosContext*>(self)->lastError_ = message ? message : "";
}

GeosContext::Geom GeosContext::own(GEOSGeometry* g, const char* what) const
{
    if (!g)
        fail(what);
    return Geom(g, GeomDeleter{handle_});
}

void GeosContext::fail(const char* what) const
{
    std::string text = what;
    if (!lastError_.empty())
        text += ": " + lastError_;
    throw CalcError(text);
}

} // namespace plumex
