// Decoding code page 932 on POSIX systems: with iconv, which glibc provides.
// Each thread keeps one converter open, since opening one costs more than
// decoding a header title.
#include "code_page.h"

#include <iconv.h>

#include <cerrno>

namespace tabweld::gui {

namespace {

class Converter {
public:
    Converter() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (opened()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

constexpr std::string_view replacement = "\xEF\xBF\xBD";

}  // namespace

std::string codePage932ToUtf8(std::string_view bytes) {
    thread_local Converter converter;
    std::string result;
    if (!converter.opened()) {
        // No converter installed: ASCII as it is, everything else replaced.
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80)
                result += c;
            else
                result += replacement;
        }
        return result;
    }
    const iconv_t cd = converter.handle();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        result.append(out, static_cast<std::size_t>(outPtr - out));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence: one replacement character,
            // and on after its first byte.
            result += replacement;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return result;
}

}  // namespace tabweld::gui
