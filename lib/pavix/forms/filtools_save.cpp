// FILTOOLS: saving a form to its file.
#include "../platform/files.h"
#include "filtools.h"
#include "filtools_reader.h"

namespace pavix {

SaveResult saveFormFile(const FormModel& form, FileSystem& fs, const FileIdentity& expected, FileIdentity* written) {
    const std::string text = formFileText(form);
    // Never a file that could not be opened again.
    const FormParse back = parseFormText(text);
    if (!back.ok()) return {1, 64, kSaveErrorTitle, "the form cannot be read back: " + back.detail};
    FileStatus st = fs.replaceFile(form.FORMSPEC, text, expected, written);
    if (st.ok()) return {};
    SaveResult r{1, st.error, kSaveErrorTitle, st.detail};
    r.changed = st.changed;
    r.refusal = st.refusal;
    return r;
}

SaveResult saveFormFile(const FormModel& form, const FileIdentity& expected, FileIdentity* written) {
    return saveFormFile(form, files(), expected, written);
}

}  // namespace pavix
