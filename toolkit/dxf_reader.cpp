#include "toolkit/dxf_reader.hpp"

#include "toolkit/dxf_read_state.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/record_range.hpp"

#include <cstring>
#include <memory>

namespace ferrovec {

namespace {

// The sentinel that opens a binary drawing.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";

bool binaryDrawing(std::FILE* file)
{
    char head[sizeof kBinarySentinel] = {};
    const std::size_t got = std::fread(head, 1, sizeof head - 1, file);
    std::rewind(file);
    return got == sizeof head - 1 && std::memcmp(head, kBinarySentinel, got) == 0;
}

// A LAYER record: the layer goes into the table of hidden layers when its
// colour number is negative (the layer is off). The slot after the stored
// names is kept from record to record.
void readLayer(DxfReadState& state, std::string& workingName)
{
    DxfInput& in = state.input;
    bool hidden = false;
    for (;;) {
        if (!in.read())
            return;
        const std::int32_t code = in.code();
        if (code == 0)
            break;
        if (!in.read())
            return;
        if (code == 2)
            workingName.assign(in.raw());
        else if (code == 62 && in.integer() < 0)
            hidden = true;
    }
    if (!workingName.empty() && hidden && state.hiddenLayers.size() < DxfReadState::kTableRoom) {
        state.hiddenLayers.push_back(workingName);
        workingName.clear();
    }
}

// A BLOCK record: a visible block with a name is remembered with the place
// where its entities begin.
void readBlock(DxfReadState& state, DxfBlock& working)
{
    DxfInput& in = state.input;
    working.name.clear();
    bool hidden = false;
    bool closed = false;
    while (in.read()) {
        const std::int32_t code = in.code();
        if (code == 0) {
            closed = true;
            break;
        }
        if (!in.read())
            return;
        switch (code) {
        case 2:
            working.name.assign(in.raw());
            // A name line that starts with a zero byte reads as empty.
            if (!working.name.empty() && working.name.front() == '$')
                working.name.clear();
            break;
        case 8:
            if (state.layerHidden(in.raw()))
                hidden = true;
            break;
        case 10:
            working.baseX = in.number();
            break;
        case 20:
            working.baseY = in.number();
            break;
        case 66:
        case 67:
            if (in.integer() != 0)
                hidden = true;
            break;
        default:
            break;
        }
    }
    if (!closed || working.name.empty() || hidden)
        return;
    working.position = in.position();
    if (working.position >= 0 && state.blocks.size() < DxfReadState::kTableRoom)
        state.blocks.push_back(working);
}

// An entity with a point that the records cannot carry (a coordinate beyond
// the float range, or one that a block's scale carried there or made no
// number) is left out whole rather than handed out as infinity.
void dropUncarriedEntities(PathList& list)
{
    for (PathNode* node = list.first(); node != nullptr;) {
        bool fits = true;
        PathNode* after = node;
        for (; after != nullptr && after->pathId == node->pathId; after = after->next)
            fits = fits && fitsPointRecord(after->x, after->y);
        if (fits) {
            node = after;
            continue;
        }
        while (node != after)
            node = list.erase(node);
    }
}

} // namespace

std::int32_t ReadDxf(const char* fileName, PathList& list, char* comment)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), &std::fclose);
    if (!file)
        return FERROVEC_E_OPEN;
    if (binaryDrawing(file.get()))
        return 0;

    DxfReadState state{DxfInput(file.get()), list, comment, {}, {}, 0, {}, 0, false};
    std::string workingLayer;
    DxfBlock workingBlock;
    DxfInput& in = state.input;
    while (in.read()) {
        const std::string_view line = in.keyword();
        if (sameKeyword(line, "LAYER")) {
            readLayer(state, workingLayer);
        } else if (sameKeyword(line, "BLOCK")) {
            readBlock(state, workingBlock);
        } else if (sameKeyword(line, "ENTITIES")) {
            if (!ReadDxfEntities(state)) {
                list.clear();
                return 0;
            }
        }
    }
    if (state.uncarried)
        dropUncarriedEntities(list);
    return list.empty() ? 0 : 1;
}

} // namespace ferrovec
