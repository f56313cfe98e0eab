#pragma once

// The three states of a bitmap check box and the order a click walks them in:
// unchecked -> grayed (only when grayed is allowed) -> checked -> unchecked.
enum class TriState { Unchecked, Checked, Grayed };

constexpr TriState nextTriState(TriState state, bool allowGrayed)
{
    switch (state) {
    case TriState::Unchecked:
        return allowGrayed ? TriState::Grayed : TriState::Checked;
    case TriState::Checked:
        return TriState::Unchecked;
    case TriState::Grayed:
        return TriState::Checked;
    }
    return TriState::Unchecked;
}
