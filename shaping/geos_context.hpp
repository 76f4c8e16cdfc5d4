// A small owner for GEOS's reentrant C interface: one context per object and
// geometries that free themselves.
#pragma once

#include <geos_c.h>

#include <memory>
#include <string>

namespace plumex {

class GeosContext {
public:
    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;

    GEOSContextHandle_t handle() const { return handle_; }

    struct GeomDeleter {
        GEOSContextHandle_t handle;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

    // Takes a geometry that a GEOS call returned. A null result means the
    // call failed: CalcError with GEOS's own message.
    Geom own(GEOSGeometry* g, const char* what) const;

    // Throws CalcError naming `what` and GEOS's last message.
    [[noreturn]] void fail(const char* what) const;

private:
    static void onError(const char* message, void* self);

    GEOSContextHandle_t handle_ = nullptr;
    std::string lastError_;
};

} // namespace plumex
