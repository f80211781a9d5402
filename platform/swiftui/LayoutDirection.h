#pragma once

namespace swiftui {

// Which way a layout reads. Right to left mirrors every horizontal placement: leading is the right
// edge, stacks run from the right, progress fills from the right. Text keeps the direction of its own
// characters either way.
enum class LayoutDirection { leftToRight, rightToLeft };

// The direction of the language the texts are shown in: the catalogue that gettext picks for the
// user's languages says (its translation of "default:LTR"); no catalogue means the texts are as
// written, left to right. The program must have called setlocale(LC_MESSAGES, "") first.
LayoutDirection userLayoutDirection();

} // namespace swiftui
