// FILTOOLS: saving a form to its file.
#include "../platform/files.h"
#include "filtools.h"

namespace pavix {

SaveResult saveFormFile(const FormModel& form, FileSystem& fs) {
    FileStatus st = fs.replaceFile(form.FORMSPEC, formFileText(form));
    if (st.ok()) return {};
    return {1, st.error, kSaveErrorTitle, st.detail};
}

SaveResult saveFormFile(const FormModel& form) {
    return saveFormFile(form, files());
}

}  // namespace pavix
