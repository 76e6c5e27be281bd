# Entry points: `make demo`, `make test`, `make bench`, `make fuzz`.
# Every target first installs what is missing, then configures a Release build.
# `make demo` installs and builds the engine alone; the others build
# everything (the engine, the dialog program, the tests, the benchmarks).
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The sanitizer build of `make test`: AddressSanitizer and UndefinedBehavior-
# Sanitizer, every report fatal.
ASAN_DIR ?= build-asan
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
# `make fuzz`: every libFuzzer target for FUZZ_SECONDS seconds, built with clang.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
# `make windows`: the engine and the dialog program cross-built for 64-bit
# Windows with MinGW-w64; `make windows-tests` adds the test program that
# is a Windows program itself, for the tests under Wine.
WINDOWS_DIR ?= build-windows
WINDOWS_ENGINE = $(CURDIR)/$(WINDOWS_DIR)/engine/TABWELD.exe
WINDOWS_GUI = $(CURDIR)/$(WINDOWS_DIR)/gui/win32/TABWELDGUI.exe
WINDOWS_TESTS = $(CURDIR)/$(WINDOWS_DIR)/tests/win32/tabweld_win32_tests.exe

.PHONY: deps build engine windows windows-tests windows-package windows-installer package demo test asan-test fuzz bench clean

deps:
	./scripts/install-deps.sh

# Everything, with the Windows programs beside it: the engine's end-to-end
# tests and the dialog's tests run under Wine as part of the tests.
build: deps windows-tests windows-installer
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DTABWELD_BUILD_GUI=ON -DBUILD_TESTING=ON -DTABWELD_BUILD_BENCHMARKS=ON \
	  -DTABWELD_WINDOWS_ENGINE=$(WINDOWS_ENGINE) -DTABWELD_WINDOWS_GUI=$(WINDOWS_GUI) \
	  -DTABWELD_WINDOWS_TESTS=$(WINDOWS_TESTS) -DTABWELD_WINDOWS_INSTALLER=$(WINDOWS_INSTALLER)
	cmake --build $(BUILD_DIR) -j $(JOBS)

windows: deps
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTABWELD_BUILD_GUI=OFF -DBUILD_TESTING=ON
	cmake --build $(WINDOWS_DIR) --target TABWELD TABWELDGUI -j $(JOBS)

windows-tests: windows
	cmake --build $(WINDOWS_DIR) --target tabweld_win32_tests -j $(JOBS)

# A zip for Windows users: TABWELD.exe and TABWELDGUI.exe, the samples, a
# README in Japanese and English and the manual.
windows-package: windows
	./scripts/windows-package.sh $(WINDOWS_DIR)/TABWELD-windows-x64.zip $(WINDOWS_ENGINE) $(WINDOWS_GUI)

# Packages for users, named with the product's one version (project() in
# CMakeLists.txt). `make package`: the Debian package
# $(BUILD_DIR)/tabweld_<version>_amd64.deb, made by CPack from the Release
# programs, checked by lintian. `make windows-installer`: the Windows setup
# program $(WINDOWS_DIR)/TABWELD-<version>-setup.exe, made by NSIS.
VERSION := $(shell awk '/^project.TABWELD VERSION / { print $$3 }' CMakeLists.txt)
WINDOWS_INSTALLER = $(CURDIR)/$(WINDOWS_DIR)/TABWELD-$(VERSION)-setup.exe

package: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTABWELD_BUILD_GUI=ON
	cmake --build $(BUILD_DIR) --target TABWELD TABWELDGUI -j $(JOBS)
	cd $(BUILD_DIR) && cpack
	lintian --fail-on error $(BUILD_DIR)/tabweld_$(VERSION)_amd64.deb

windows-installer: windows
	cmake --build $(WINDOWS_DIR) --target windows_installer

# The engine alone: a compiler, CMake and xxHash.
engine:
	./scripts/install-deps.sh --engine
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DTABWELD_BUILD_GUI=OFF -DBUILD_TESTING=OFF -DTABWELD_BUILD_BENCHMARKS=OFF
	cmake --build $(BUILD_DIR) --target TABWELD -j $(JOBS)

demo: engine
	./scripts/demo.sh $(BUILD_DIR)/engine/TABWELD

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	$(MAKE) asan-test

# The same tests once more, everything built with the sanitizers.
asan-test: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTABWELD_BUILD_GUI=ON -DBUILD_TESTING=ON -DTABWELD_BUILD_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	./fuzz/run_all.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The peers the engine is compared with come from Debian too; without them
# (not root, no network) the table leaves them out.
BENCH_PEERS ?= miller sqlite3

bench: build
	-./scripts/install-deps.sh $(BENCH_PEERS)
	./bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
