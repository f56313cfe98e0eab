#pragma once

#include <QString>
#include <array>

// The MIDI controllers the console works with, as the reference dialog lists
// them: the root first, then one entry per controller. A description is
// found by the node's position in the whole tree.
class ControllerReference
{
public:
    struct Entry
    {
        const char* node;
        // Null where the controller has no description.
        const char* description;
    };

    static constexpr int RootPosition = 0;
    static constexpr int NodeCount = 21;

    static const std::array<Entry, NodeCount>& entries();
    static QString node(int position);
    // Empty for a node without a description or a position outside the tree.
    static QString description(int position);
};
