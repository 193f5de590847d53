// The numbers of the main window's commands, as the menus, the keys, the toolbars and the
// editor's context menu send them, and the identifiers of the window's own controls.
#pragma once

namespace cmd {

// The command numbers run consecutively from 40001 up to RememberFont.
inline constexpr int New = 40001;
inline constexpr int Open = 40002;
inline constexpr int Save = 40003;
inline constexpr int SaveAs = 40004;
inline constexpr int ImportV1 = 40005;
inline constexpr int ImportA = 40006;
inline constexpr int ExportV1 = 40007;
inline constexpr int ExportA = 40008;
inline constexpr int Exit = 40009;
inline constexpr int Undo = 40010;
inline constexpr int Redo = 40011;
inline constexpr int Cut = 40012;
inline constexpr int Copy = 40013;
inline constexpr int Clear = 40014;
inline constexpr int Paste = 40015;
inline constexpr int SelectAll = 40016;
inline constexpr int Find = 40017;
inline constexpr int FindNext = 40018;
inline constexpr int Replace = 40019;
inline constexpr int DateTime = 40020;
inline constexpr int FontDialog = 40021;
inline constexpr int EffectsDialog = 40022;
inline constexpr int ParagraphDialog = 40023;
inline constexpr int ListDialog = 40024;
inline constexpr int IndentLess = 40025;
inline constexpr int IndentMore = 40026;
inline constexpr int TextColor = 40027;
inline constexpr int BackColor = 40028;
// Bold through Strikeout must stay consecutive and in this order, because EvaluateCommand indexes
// its effect table by id - Bold.
inline constexpr int Bold = 40029;
inline constexpr int Italic = 40030;
inline constexpr int Underline = 40031;
inline constexpr int Strikeout = 40032;
// AlignLeft through AlignRight must stay consecutive, because EvaluateCommand indexes its
// alignment table by id - AlignLeft.
inline constexpr int AlignLeft = 40033;
inline constexpr int AlignCenter = 40034;
inline constexpr int AlignRight = 40035;
inline constexpr int Bullets = 40036;
inline constexpr int Numbering = 40037;
inline constexpr int ViewOnly = 40038;
inline constexpr int HelpContents = 40039;
inline constexpr int About = 40040;
inline constexpr int Associate = 40041;
inline constexpr int Unassociate = 40042;
inline constexpr int RememberFont = 40043;

// Last names RememberFont, so a command numbered after it would fall outside First..Last unless
// Last moves with it.
inline constexpr int First = New;
inline constexpr int Last = RememberFont;

// The format toolbar's two boxes.
inline constexpr int FontNameBox = 1001;
// The two box identifiers lie outside First..Last; the toolbar also looks up status-bar prompts
// with them.
inline constexpr int FontSizeBox = 1002;

} // namespace cmd
