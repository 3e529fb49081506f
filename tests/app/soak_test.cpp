// Soak test: the whole designer on the headless screen under seeded random input: keys of
// every kind, typed text, Alt combinations, F10, mouse presses, drags and releases anywhere,
// in a form directory with forms, a damaged form and subdirectories. Whenever the designer
// waits for input, the model's invariants, the object map and the canvas on the screen are
// checked; a toolkit error, a crash, a sanitizer report or an event that does not return
// promptly fails the run. A failure names its seed; PAVIX_SOAK_SEED=N replays that seed
// alone. PAVIX_SOAK_SECONDS sets the time spent (make soak runs it longer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/history.h"

namespace pavix {
namespace {

namespace fs = std::filesystem;

// What went wrong in a run, empty when nothing did.
struct Finding {
    std::string what;
};

std::atomic<int64_t> gLastEventNs{0};
// What the runs reached, to show that the input gets somewhere.
struct Reach {
    long canvasChecks = 0, withLabels = 0, withFields = 0, dialogsOpen = 0, hostileStarts = 0;
} gReach;
std::atomic<unsigned> gSeed{0};

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The model's invariants: counts within the limits, every object where it may stand, names
// present and unique.
std::string modelFault() {
    const FormModel& m = formModel();
    const FormHeader& h = m.FORMHEADER;
    if (designer().FORMOPEN != 1) return "";
    if (m.NUMTEXT < 0 || m.NUMTEXT > MAXLABELS) return "label count " + std::to_string(m.NUMTEXT);
    if (m.NUMINPT < 0 || m.NUMINPT > MAXFIELDS) return "field count " + std::to_string(m.NUMINPT);
    // Objects set the smallest size (an empty form keeps 12 x 3, but one whose objects were
    // deleted keeps the size they allowed). It stays on the screen with its shadow.
    if (h.ROWS < 3 || h.WIDTH < 3) return "form of " + std::to_string(h.WIDTH) + " x " + std::to_string(h.ROWS);
    if (!canvas::fitsOnScreen(formGeometry(), designer().screenRows)) return "form off the screen";
    auto inside = [&](int row, int col, int len) {
        return row >= h.TOP_ROW && row <= h.TOP_ROW + h.ROWS - 2 && col >= h.LEFT_COLUMN + 1 &&
               col + len - 1 <= h.LEFT_COLUMN + h.WIDTH - 2;
    };
    for (int i = 1; i <= m.NUMTEXT; ++i) {
        const LABELREC& l = m.LABELS[static_cast<size_t>(i)];
        if (l.TEXT.blank()) return "label " + std::to_string(i) + " without text";
        if (!inside(l.ROW, l.COLUMN, static_cast<int>(l.TEXT.trimmed().size())))
            return "label " + std::to_string(i) + " outside the form";
    }
    for (int i = 1; i <= m.NUMINPT; ++i) {
        const FIELDREC& f = m.FIELDS[static_cast<size_t>(i)];
        if (f.NAME.blank()) return "field " + std::to_string(i) + " without a name";
        if (m.findFieldName(f.NAME.trimmed(), i) != 0) return "field name " + f.NAME.trimmed() + " twice";
        if (!inside(f.ROW, f.COLUMN, f.WIDTH)) return "field " + std::to_string(i) + " outside the form";
    }
    return "";
}

// The object map and row lists against a map built afresh from the model (cells where
// objects overlap may belong to either), and the screen against the map.
std::string canvasFault() {
    const Designer& d = designer();
    const FormHeader& h = formModel().FORMHEADER;
    const std::vector<canvas::ObjectExtent> labels = labelExtents(), fields = fieldExtents();
    const canvas::CanvasTables fresh =
        canvas::buildCanvasTables(canvas::FormRect{h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS}, labels, fields);
    for (int r = 0; r < canvas::kMapRows; ++r) {
        std::vector<canvas::ObjectCode> a = d.tables.ROWOBJS[static_cast<size_t>(r)];
        std::vector<canvas::ObjectCode> b = fresh.ROWOBJS[static_cast<size_t>(r)];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) return "row list " + std::to_string(r);
    }
    if (d.tables.OBJORDER != fresh.OBJORDER) return "selection order";
    auto covering = [&](int r, int c) {
        int n = 0;
        for (const auto* list : {&labels, &fields})
            for (const canvas::ObjectExtent& e : *list) n += e.row == r && c >= e.column && c < e.column + e.length;
        return n;
    };
    // The selection marks stand over whatever is next to the selected object.
    std::vector<std::pair<int, int>> marks;
    const int sel = d.tables.selected();
    if (canvas::objectKind(sel) == canvas::ObjectKind::Label || canvas::objectKind(sel) == canvas::ObjectKind::Field) {
        const canvas::ObjectExtent e = canvas::objectKind(sel) == canvas::ObjectKind::Label
                                           ? labels[static_cast<size_t>(canvas::labelNumber(sel) - 1)]
                                           : fields[static_cast<size_t>(canvas::fieldNumber(sel) - 1)];
        marks = {{e.row, e.column - 1}, {e.row, e.column + e.length}};
    }
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c) {
            if (covering(r, c) > 1) continue;
            if (std::find(marks.begin(), marks.end(), std::make_pair(r, c)) != marks.end()) continue;
            const int want = fresh.objectAt(r, c), have = d.tables.objectAt(r, c);
            if (want != have) return "map cell " + std::to_string(r) + "," + std::to_string(c);
            const Cell cell = cellAt(r, c);
            if (canvas::objectKind(have) == canvas::ObjectKind::Label) {
                const LABELREC& l = formModel().LABELS[static_cast<size_t>(canvas::labelNumber(have))];
                if (cell.ch != static_cast<unsigned char>(l.TEXT.trimmed()[static_cast<size_t>(c - l.COLUMN)]))
                    return "label cell " + std::to_string(r) + "," + std::to_string(c);
            } else if (canvas::objectKind(have) == canvas::ObjectKind::Field) {
                const FIELDREC& f = formModel().FIELDS[static_cast<size_t>(canvas::fieldNumber(have))];
                if (cell.ch != static_cast<unsigned char>(" TNDBM"[std::clamp(f.TYPE, 0, 5)]))
                    return "field cell " + std::to_string(r) + "," + std::to_string(c);
            } else if (have == canvas::kFormCode) {
                if (cell.ch == 178) return "border cell " + std::to_string(r) + "," + std::to_string(c);
            }
        }
    return "";
}

// The designer waits for input: the canvas is checked only when nothing but the form is on
// the screen and no button is held (a drag shows its outline).
bool canvasAtRest(bool buttonHeld) {
    // The Tab order's numbers stand over the placeholders until the next key.
    if (designer().FORMOPEN != 1 || buttonHeld || designer().tabOrderShown) return false;
    for (int w = 1; w <= kMenuBarWindow; ++w)  // no dialog, drop-down or menu run
        if (windowOpen(w)) return false;
    return true;
}

const int kKeys[] = {kEnter, kEsc, kTab, kShiftTab, kBackspace, kSpace, kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp,
                     kPgDn, kIns, kDel, kCtrlHome, kCtrlEnd, kF1, kF2, kF10,
                     // undo (Ctrl+U, Alt+Backspace), redo (Ctrl+Y), duplicate (Ctrl+D), the test run,
                     // and the moves in the Tab order
                     21, kAltBackspace, 25, 4, kF9, '+', '-', 21, 25};

// The form as it was opened (or created), as its file would be, and the history's view:
// every change is a step (the history's present state is the model), and undoing every step
// gives the opened form back byte for byte.
struct Opened {
    std::string spec, text;
} gOpened;

// Checked while the canvas is at rest; at the end of a run, when the designer may have
// stopped inside a change, only the undo is checked.
std::string historyFault(bool undoAll, bool atRest) {
    const Designer& d = designer();
    if (d.FORMOPEN != 1) return "";
    if (atRest) {
        if (d.history.steps() == 0) gOpened = {formModel().FORMSPEC, formFileText(formModel())};
        if (!(d.history.present() == history::contentOf(formModel()))) return "a change that is not an undo step";
    }
    if (!undoAll || gOpened.spec != formModel().FORMSPEC) return "";
    history::History h = d.history;
    const history::FormContent* first = &h.present();
    while (h.canUndo()) first = h.undo().content;
    FormModel m = formModel();
    history::applyContent(*first, m);
    if (formFileText(m) != gOpened.text) return "undoing every step does not give the opened form back";
    return "";
}

// Hands the designer one random event each time it waits, checking it first.
class SoakBackend : public HeadlessBackend {
public:
    explicit SoakBackend(unsigned seed) : rng_(seed) {}
    // The run starts with File / Open of `name`.
    void startWith(const std::string& name) {
        key(altKeyFor('F')).wait(1).key('o').wait(1).type(name).key(kEnter);
        starting_ = true;
    }
    std::string finding;
    int events = 0;
    int limit = 3000;

    bool readInput(InputEvent& ev, int waitMs) override {
        if (scriptDone() && waitMs != 0) {
            gLastEventNs = nowNs();
            check();
            if (events >= limit || !finding.empty()) throw ScriptExhausted("soak run over");
            next();
        }
        const bool got = HeadlessBackend::readInput(ev, waitMs);
        if (got && (ev.kind == InputEvent::MousePress || ev.kind == InputEvent::MouseRelease) && ev.button <= 1)
            down_[ev.button] = ev.kind == InputEvent::MousePress;
        return got;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void check() {
        if (!finding.empty() || checking_) return;
        checking_ = true;
        if (starting_) {
            starting_ = false;
            gReach.hostileStarts += designer().FORMOPEN == 1;
        }
        if (std::string f = modelFault(); !f.empty()) finding = "model: " + f;
        const bool atRest = canvasAtRest(down_[0] || down_[1]);
        if (std::string f = historyFault(atRest && ++checks_ % 50 == 0, atRest); finding.empty() && !f.empty())
            finding = "history: " + f;
        if (designer().FORMOPEN == 1) {
            gReach.withLabels += formModel().NUMTEXT > 0;
            gReach.withFields += formModel().NUMINPT > 0;
        }
        gReach.dialogsOpen += windowOpen(kInputDialogWindow) || windowOpen(kMessageBoxWindow) || windowOpen(9);
        if (finding.empty() && canvasAtRest(down_[0] || down_[1])) {
            ++gReach.canvasChecks;
            if (std::string c = canvasFault(); !c.empty()) {
                finding = "canvas: " + c;
                if (std::getenv("PAVIX_SOAK_SEED")) {
                    for (int r = 1; r <= 25; ++r) {
                        for (int col = 1; col <= 80; ++col) {
                            unsigned char ch = cellAt(r, col).ch;
                            std::cerr << (ch >= 32 && ch < 127 ? static_cast<char>(ch) : ch == 178 ? ':' : '#');
                        }
                        std::cerr << "\n";
                    }
                    for (int i = 1; i <= formModel().NUMTEXT; ++i)
                        std::cerr << "label " << i << " at " << formModel().LABELS[static_cast<size_t>(i)].ROW << ","
                                  << formModel().LABELS[static_cast<size_t>(i)].COLUMN << "\n";
                }
            }
        }
        checking_ = false;
    }

    void next() {
        ++events;
        if (pick(0, 3) == 0) wait(pick(1, 4));
        const int kind = pick(0, 99);
        if (kind < 30) {
            key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)], pick(0, 4) == 0);
        } else if (kind < 45) {
            static const char chars[] = "abcxyzABCXYZ0123456789 _-.,\"/~*?";
            const int n = pick(1, 6);
            for (int i = 0; i < n; ++i) key(static_cast<unsigned char>(chars[pick(0, sizeof chars - 2)]));
        } else if (kind < 60) {
            key(altKeyFor("FWOIFWOIXSACLTNDBMV"[pick(0, 18)]));
        } else if (kind < 68) {
            // An item of a drop-down by its hot letter.
            key("oscaxlbtndmsvdp"[pick(0, 14)]);
        } else if (kind < 88) {
            // A press, maybe a drag, and the release, mostly on the form's borders and objects.
            const FormHeader& h = formModel().FORMHEADER;
            int r = pick(1, 25), c = pick(1, 80);
            if (designer().FORMOPEN && pick(0, 1) == 0) {
                r = std::clamp(h.TOP_ROW + pick(-1, h.ROWS), 1, 25);
                c = std::clamp(h.LEFT_COLUMN + pick(-1, h.WIDTH), 1, 80);
            }
            press(r, c, pick(0, 5) == 0 ? 1 : 0);
            for (int k = pick(0, 3); k > 0; --k)
                wait(1).move(std::clamp(r + pick(-6, 6), 1, 25), std::clamp(c + pick(-20, 20), 1, 80));
            wait(pick(0, 2)).release(std::clamp(r + pick(-3, 3), 1, 25), std::clamp(c + pick(-10, 10), 1, 80), 0);
            release(r, c, 1);
        } else {
            move(pick(1, 25), pick(1, 80));
        }
    }

    std::mt19937 rng_;
    bool checking_ = false;
    long checks_ = 0;
    bool starting_ = false;
    bool down_[2] = {false, false};
};

// A form file's text from its fields (name, DATA items), window DATA items and labels (DATA items).
std::string formText(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& window,
                     const std::vector<std::string>& labels) {
    std::string t = "REM hostile\r\n\r\nDATA " + std::to_string(fields.size()) + "\r\n";
    for (const auto& [name, data] : fields) t += "REM-FIELD NAME, " + name + "\r\nDATA " + data + "\r\n";
    t += "DATA " + window + "\r\nDATA " + std::to_string(labels.size()) + "\r\n";
    for (const std::string& l : labels) t += "DATA " + l + "\r\n";
    return t;
}

// Forms the reader and File / Open accept, at the edges of what they accept: a borderless
// window over the whole screen with 78-character labels and a 78-character field against
// its sides, a label on the top border, objects that overlap, key character and cursor
// positions at the ends of 16 bits, the longest restrict string, the smallest empty window in the
// screen's corner (12 x 3: in a window narrower than 7 columns Add label puts "Label" over
// the right border, as its algorithm says), and both tables at the designer's limits.
std::vector<std::pair<std::string, std::string>> hostileForms() {
    const std::string l78(78, 'L'), restrict(255, '9');
    std::vector<std::pair<std::string, std::string>> forms = {
        {"EDGE.FRM", formText({{"WIDE", "1,10007,12,2,78,\"\",\"W\",32767,-32768,32767"},
                               {"NUM", "2,10005,13,2,15,\"" + restrict + "\",\"\",-32768,32767,-1"}},
                              "1,1,80,25,0,10,9999",
                              {"2,2,\"" + l78 + "\",78,9999", "24,2,\"" + l78 + "\",-32768,9999",
                               "1,30,\"[ Title on the border ]\",32767,9999", "2,10,\"over\",1,9999"})},
        {"CORNER.FRM", formText({}, "23,69,12,3,1,8,9999", {})},
        {"SHADOWS.FRM", formText({{"B", "4,30007,3,4,6,\"\",\"B\",1,1,1"}, {"M", "5,10008,4,4,10,\"\",\"\",0,0,0"}},
                                 "2,3,20,5,32,6,9999", {"3,12,\"x\",2,9999"})},
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> labels;
    for (int i = 1; i <= 15; ++i)
        fields.push_back({"F" + std::to_string(i), "1,10007," + std::to_string(3 + (i - 1) / 3) + "," +
                                                       std::to_string(4 + (i - 1) % 3 * 8) + ",5,\"\",\"\",0,0,0"});
    for (int j = 1; j <= 10; ++j)
        labels.push_back(std::to_string(9 + (j - 1) / 2) + "," + std::to_string(4 + (j - 1) % 2 * 10) + ",\"L" +
                         std::to_string(j) + "\",1,9999");
    forms.push_back({"FULL.FRM", formText(fields, "2,2,40,16,2,10,9999", labels)});
    return forms;
}

// A form directory with the worked example, an empty form, a damaged one, the hostile ones
// and subdirectories.
void makeFormDirectory(const fs::path& dir) {
    fs::create_directories(dir / "sub" / "deeper");
    fs::create_directories(dir / "Other");
    const fs::path fixtures = fs::path(__FILE__).parent_path().parent_path() / "forms" / "fixtures";
    for (const char* name : {"SAMPLE.FRM", "ORDERS.FRM"}) {
        std::ifstream in(fixtures / (std::string(name) + ".txt"));
        std::ofstream out(dir / name, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) out << line << "\r\n";
    }
    std::ofstream(dir / "BROKEN.FRM") << "REM nothing here\r\nDATA 2,\"unterminated\r\n";
    for (const auto& [name, text] : hostileForms()) std::ofstream(dir / name, std::ios::binary) << text;
    std::ofstream(dir / "sub" / "lower.frm") << "not a form";
}

// One seeded run: the designer from start-up, started again after every Exit, until the
// events are used up. Returns what went wrong, empty when nothing did.
std::string soakRun(unsigned seed, const fs::path& dir, int events) {
    gSeed = seed;
    gOpened = {};
    auto backend = std::make_unique<SoakBackend>(seed);
    SoakBackend& b = *backend;
    // Most runs start on one of the hostile forms.
    const std::vector<std::pair<std::string, std::string>> hostile = hostileForms();
    if (seed % (hostile.size() + 1) != 0) b.startWith(hostile[seed % (hostile.size() + 1) - 1].first);
    b.limit = events;
    b.setIdleLimitMs(1'000'000'000);
    installBackend(std::move(backend));
    std::string finding;
    try {
        while (b.events < events && b.finding.empty()) {
            resetToolkit();
            designerStartUp("");
            formModel().FORMPATH = dir.string() + "/";
            EDITLOOP();
        }
    } catch (const ScriptExhausted&) {
    } catch (const ProgramStop& stop) {
        b.finding = std::string("program stop: ") + stop.what();
    }
    if (b.finding.empty())
        if (std::string f = historyFault(true, false); !f.empty()) b.finding = "history: " + f;
    finding = b.finding;
    releaseBackend();
    return finding;
}

TEST(Soak, RandomInputNeverBreaksTheDesigner) {
    const char* secondsText = std::getenv("PAVIX_SOAK_SECONDS");
    const char* seedText = std::getenv("PAVIX_SOAK_SEED");
    const double seconds = secondsText ? std::atof(secondsText) : 40;
    const fs::path base = fs::temp_directory_path() / ("pavix-soak-" + std::to_string(getpid()));
    fs::remove_all(base);

    // A run that stops taking input for long is a hang: name the seed and stop.
    std::atomic<bool> done{false};
    gLastEventNs = nowNs();
    std::thread watchdog([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (nowNs() - gLastEventNs > 30'000'000'000LL) {
                std::cerr << "soak: no input taken for 30 s, seed " << gSeed << " hangs\n";
                std::abort();
            }
        }
    });

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 1;
    int runs = 0;
    do {
        const fs::path dir = base / std::to_string(seed);
        makeFormDirectory(dir);
        const std::string finding = soakRun(seed, dir, 1500);
        ++runs;
        EXPECT_EQ(finding, "") << "soak seed " << seed << " (replay with PAVIX_SOAK_SEED=" << seed << ")";
        fs::remove_all(dir);
        if (!finding.empty() || seedText) break;
        ++seed;
    } while (std::chrono::steady_clock::now() < end);
    done = true;
    watchdog.join();
    fs::remove_all(base);
    RecordProperty("soak_runs", runs);
    std::cout << "soak: " << runs << " runs of 1500 events; canvas checked " << gReach.canvasChecks
              << " times, with labels " << gReach.withLabels << ", with fields " << gReach.withFields << ", in dialogs "
              << gReach.dialogsOpen << "; runs started on a hostile form " << gReach.hostileStarts << "\n";
}

}  // namespace
}  // namespace pavix
