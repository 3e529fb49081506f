// The main menu routine's fixed rules.
#include "designer/menu_rules.h"

#include <algorithm>
#include <array>

#include <pavix/forms/form.h>

#include "designer/texts.h"
#include "shared/menudata.h"

namespace pavix::menu {
namespace {

// Answers the main menu routine's questions without drawing or reading input. A menu and item
// number is looked up in one constant table, whose entry carries the action and its details. The
// other functions turn form state, a button number or a message into what the routine shows or
// does next.
struct Row {
    int menu, item;
    MenuEntry entry;
};

// Rows are matched on both numbers, so their order is free. A pair with no row, such as File item
// 5, yields MenuAction::None.
constexpr std::array kDispatch = {
    Row{kFileMenu, 1, {MenuAction::Open, 0, true}},  Row{kFileMenu, 2, {MenuAction::Save}},
    Row{kFileMenu, 3, {MenuAction::SaveAs}},         Row{kFileMenu, 4, {MenuAction::CreateNew, 0, true}},
    Row{kFileMenu, 6, {MenuAction::Exit}},           Row{kWindowMenu, 1, {MenuAction::Border}},
    Row{kWindowMenu, 2, {MenuAction::Shadow}},       Row{kObjectsMenu, 1, {MenuAction::AddLabel}},
    Row{kObjectsMenu, 2, {MenuAction::AddField, 1}}, Row{kObjectsMenu, 3, {MenuAction::AddField, 2}},
    Row{kObjectsMenu, 4, {MenuAction::AddField, 3}}, Row{kObjectsMenu, 5, {MenuAction::AddField, 4}},
    Row{kObjectsMenu, 6, {MenuAction::AddField, 5}}, Row{kObjectsMenu, 7, {MenuAction::SetDateFormat}},
    Row{kInfoMenu, 1, {MenuAction::ShowFormInfo}},   Row{kInfoMenu, 2, {MenuAction::ViewFieldInfo}},
    Row{kInfoMenu, 3, {MenuAction::PrintFieldInfo}},
};

}  // namespace

MenuEntry menuEntry(int menu, int item) {
    for (const Row& r : kDispatch) {
        if (r.menu == menu && r.item == item) return r.entry;
    }
    return {};
}

const std::vector<MenuPart>& formMenus() {
    static const std::vector<MenuPart> parts = {
        {kWindowMenu, 0}, {kObjectsMenu, 0}, {kInfoMenu, 0}, {kFileMenu, 2}, {kFileMenu, 3},
    };
    return parts;
}

std::string exitLetters(bool formOpen) {
    return formOpen ? "EO" : "";
}

std::string titleWindowTitle(int maxLabels) {
    return "@" + (maxLabels == 10 ? texts::kUnenhancedProgramName : texts::kProgramName);
}

SaveAnswer saveAnswer(int button) {
    switch (button) {
        case 1: return SaveAnswer::Save;
        case 2: return SaveAnswer::Discard;
        default: return SaveAnswer::Cancel;
    }
}

std::vector<std::string> errorBoxLines(const std::string& message) {
    return {"  " + message + "  "};
}

std::vector<std::string> messageLines(const std::string& message) {
    const size_t width = kMessageWidth;
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < message.size() && lines.size() < static_cast<size_t>(kMessageLines)) {
        size_t end = std::min(message.size(), at + width);
        if (end < message.size()) {
            // The search includes position end itself, so 68 characters followed by a blank stay
            // whole. Requiring blank > at keeps lines from being empty and the loop moving; a
            // 100-character word splits into 68 and 32.
            const size_t blank = message.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        lines.push_back(message.substr(at, end - at));
        at = end;
        while (at < message.size() && message[at] == ' ') ++at;
    }
    // Text left over means eight lines are already stored, so back() exists. Cutting to 65
    // characters leaves room for the dots within 68, before the blanks are added.
    if (at < message.size()) lines.back() = lines.back().substr(0, width - 3) + "...";
    for (std::string& l : lines) l = "  " + l + "  ";
    return lines;
}

const std::string& menuReturnHint(int selectedCode) {
    return selectedCode == kFormObject ? texts::kMenuFormHint : texts::kMenuObjectHint;
}

}  // namespace pavix::menu
