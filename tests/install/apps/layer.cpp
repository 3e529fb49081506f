// A program outside the tree on the C++ layer, using exactly pavix::Terminal, Form::load,
// FormError, Error, set, run and Result: a missing form, a value the field refuses, and the
// customer form run on the headless screen with typed keys.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <pavix/pavix.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>

static_assert(std::is_base_of_v<pavix::Error, pavix::FormError>);
static_assert(std::is_base_of_v<std::runtime_error, pavix::Error>);

int main(int argc, char** argv) {
    try {
        (void)pavix::Form::load("NO-SUCH.FRM");
    } catch (const pavix::FormError& e) {
        std::printf("load: %s\n", e.what());
    }
    pavix::Form form = pavix::Form::load(argc > 1 ? argv[1] : "CUSTOMER.FRM");
    try {
        form.set("SINCE", "13-45-2000");
    } catch (const pavix::Error& e) {
        std::printf("set: %s\n", e.what());
    }
    form.set("CUSTNAME", "O'Neil").set("BALANCE", "12.5");
    auto screen = std::make_unique<pavix::HeadlessBackend>();
    // The name, Alt+O to the OK button, Enter on it.
    screen->wait(1).type("Smith-Jones").key(pavix::altKeyFor('O')).wait(1).key(pavix::kEnter);
    // The terminal options by name, as designated initializers (the keys typed ahead kept).
    pavix::Terminal terminal(std::move(screen), {.keepTypeAhead = true});
    const pavix::Result r = form.run();
    std::printf("run: [%s] %s %s %s %s\n", r.button.c_str(), r.cancelled ? "cancelled" : "ended",
                r.values.at("CUSTNAME").c_str(), r.values.at("BALANCE").c_str(), r.values.at("SINCE").c_str());
    return 0;
}
