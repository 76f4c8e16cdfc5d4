// What the passes of one drawing read share: the open file, the layers that
// are off, the block definitions met so far, the path counter and the
// blocks being expanded.
#pragma once

#include "toolkit/dxf_input.hpp"
#include "toolkit/path_list.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrovec {

struct DxfBlock {
    std::string name;  // as read, line end included
    long position = 0; // of the line after the group-0 line closing the BLOCK record
    double baseX = 0.0;
    double baseY = 0.0;
};

struct DxfReadState {
    // Each table keeps at most this many entries.
    static constexpr std::size_t kTableRoom = 99;
    // Blocks inside blocks: deeper inserts add nothing.
    static constexpr int kMaxInsertDepth = 16;
    // Block expansions in one read: inserts beyond add nothing.
    static constexpr std::uint32_t kMaxExpansions = 100'000;

    DxfInput input;
    PathList& list;
    char* comment;
    std::vector<std::string> hiddenLayers; // names as read, line end included
    std::vector<DxfBlock> blocks;
    std::uint32_t pathCounter = 0;
    std::vector<std::size_t> expanding; // indices of the blocks being expanded
    std::uint32_t expansions = 0;
    // Some point of the drawing's own entities may not fit a record.
    bool uncarried = false;

    bool layerHidden(std::string_view name) const
    {
        for (const std::string& hidden : hiddenLayers)
            if (hidden == name)
                return true;
        return false;
    }
};

// The entity pass from the input's current line to "ENDSEC", "ENDBLK" or
// the end of the file. False when the file could not be positioned again
// after a block expansion: the read stops.
bool ReadDxfEntities(DxfReadState& state);

} // namespace ferrovec
