// Decoding code page 932 on POSIX systems: with iconv, which glibc
// provides. (Windows decodes it with MultiByteToWideChar.)
#include "display_text.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tabweld::gui {

QString fromCodePage932(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes.data(), bytes.size());

    std::string result;
    std::vector<char> out(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        result.append(out.data(), static_cast<std::size_t>(outPtr - out.data()));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence: show one replacement
            // character and go on after its first byte.
            result += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(result.data(), static_cast<qsizetype>(result.size()));
}

}  // namespace tabweld::gui
