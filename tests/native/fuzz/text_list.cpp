// TextList reads back every entry exactly, across shared and own blocks,
// clears and moves. Input: a sequence of operations, each one byte and its data.
#include <utility>

#include "fuzz_support.h"

namespace {

void require_same(const TextList& list, const std::vector<Text>& model)
{
    REQUIRE(list.size() == static_cast<int>(model.size()));
    for (int i = 1; i <= list.size(); ++i) REQUIRE(list.view(i) == model[static_cast<std::size_t>(i - 1)]);
}

// Keeps a run's memory bounded: entries reach 64 KiB and an input has thousands of operations.
constexpr std::size_t most_bytes = 8 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    TextList list;
    std::vector<Text> model;
    std::size_t bytes = 0;
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op & 7) {
        case 7:
            require_same(list, model);
            list.clear();
            model.clear();
            bytes = 0;
            break;
        case 6: {
            // Moved there and back: the entries move with the list.
            TextList other(std::move(list));
            require_same(other, model);
            list = std::move(other);
            break;
        }
        case 5: {
            // The moved-from list is empty and takes new entries.
            TextList other(std::move(list));
            require_same(other, model);
            REQUIRE(list.size() == 0);
            model.clear();
            bytes = 0;
            break;
        }
        default: {
            // The high bits stretch the piece (repeated) by steps of 2 KiB, up to
            // past a whole block, so entries of every size class are made.
            const Text piece = in.piece();
            const std::size_t stretch = static_cast<std::size_t>(op >> 3) * 2048;
            Text entry = piece;
            if (stretch != 0) {
                entry.reserve(piece.size() + stretch);
                for (std::size_t i = 0; i < stretch; ++i) entry.push_back(piece.empty() ? 'x' : piece[i % piece.size()]);
            }
            if (bytes + entry.size() > most_bytes) {
                list.clear();
                model.clear();
                bytes = 0;
            }
            list.append(entry);
            model.push_back(entry);
            bytes += entry.size();
            REQUIRE(list.view(list.size()) == entry);
            break;
        }
        }
    }
    require_same(list, model);
    return 0;
}
