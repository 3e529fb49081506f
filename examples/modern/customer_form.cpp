// The customer form of examples/customer run with the C++ layer: the form file loaded, a
// starting name and balance set, the form run, and what it ended with printed (UTF-8).
//   customer_form [CUSTOMER.FRM [NAME]]
#include <cstdio>
#include <string>

#include <pavix/pavix.h>

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "CUSTOMER.FRM";
    try {
        pavix::Form form = pavix::Form::load(path);  // pavix::FormError names the file
        if (argc > 2) form.set("CUSTNAME", argv[2]);  // pavix::Error when the field refuses it
        form.set("BALANCE", "0.00");
        // The terminal, given back at the end of the block however it ends; keys typed ahead
        // (Tab, then a balance) reach the field they are meant for.
        pavix::Terminal terminal({.keepTypeAhead = true});
        const pavix::Result r = form.run();
        if (r.cancelled) return 1;
        std::printf("button %s: %s, %s, %s\n", r.button.c_str(), r.values.at("CUSTNAME").c_str(),
                    r.values.at("BALANCE").c_str(), r.values.at("SINCE").c_str());
    } catch (const pavix::Error& e) {
        std::fprintf(stderr, "customer_form: %s\n", e.what());
        return 2;
    }
    return 0;
}
