// The designer's window and input-screen numbers, in one table. The toolkit leaves windows 1 to
// 20 and input screens 1 to 20 to the program; the designed form is window 0. Two uses share a
// number only where they are never open at the same time, as said beside each.
#pragma once

namespace pavix::numbers {

// Windows.
inline constexpr int kTextEntryWindow = 3;  // a label's text typed in place (TXTMAKER)
inline constexpr int kViewWindow = 7;       // the field list's viewer (INFO)
inline constexpr int kSaveAsWindow = 7;     // Save as and Create new's name: never with the viewer
inline constexpr int kOptionDialogWindow = 9;   // Border, Shadow and Set date format
inline constexpr int kFirstPreviewWindow = 10;  // their previews, 10 and on, above the dialog
// The title window shows only while no form is open, when no option dialog, Field Details,
// F1 or F9 can be: it shares 10 with the first preview.
inline constexpr int kTitleWindow = 10;
inline constexpr int kDetailsWindow = 11;  // Field Details
inline constexpr int kHelpWindow = 12;     // F1's key help
inline constexpr int kTestWindow = 12;     // F9's run of the form: F1 and F9 never run at once
inline constexpr int kValuesWindow = 13;   // the values over F9's form when the run ends

// Input screens.
inline constexpr int kShadowScreen = 1;      // the Shadow dialog's options
inline constexpr int kBorderScreen = 2;      // the Border dialog's options
inline constexpr int kDateFormatScreen = 4;  // the date-format dialog's and other dialogs' screen
inline constexpr int kDetailsScreen = 6;     // Field Details
// F9's run of the form. The file dialog (filesel/, below the designer's core, which keeps its
// own number, kFileDialogScreen) uses 10 too: File / Open and F9 never run at once.
inline constexpr int kTestScreen = 10;

}  // namespace pavix::numbers
