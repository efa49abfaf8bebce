# The commands of the README. Each installs what is missing, configures and builds.
BUILD_DIR ?= build
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# The folders that make check's clang-tidy reads: the program's own code; the tests too take
# a quarter of an hour more on two cores, beyond CI's time (TIDY_FOLDERS="src tests").
TIDY_FOLDERS ?= src
CHECK_BUILD_DIR ?= build-check
TSAN_BUILD_DIR ?= build-tsan
BUILD_TYPE ?= Release
# CI sets it ON, so that a warning fails the ordinary build too.
WARNINGS_AS_ERRORS ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# On macOS the program is the application bundle's, installed into ~/Applications with Qt
# inside it; elsewhere the program goes to ~/.local/bin, where no root is needed.
ifeq ($(shell uname -s),Darwin)
PROGRAM = $(BUILD_DIR)/src/app/kestrine mockup.app/Contents/MacOS/kestrine mockup
PREFIX ?= $(HOME)/Applications
else
PROGRAM = $(BUILD_DIR)/src/app/kestrine-mockup
PREFIX ?= $(HOME)/.local
endif

# The check builds: Debug, so that Q_ASSERT's checks run, but -O1 (with line tables only) so
# that the sanitized tests stay quick; warnings fail the build; no benchmarks.
CHECK_CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
	-DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DKESTRINE_MOCKUP_BUILD_BENCHMARKS=OFF
# The sanitized build with clang, whose compile commands clang-tidy reads as well.
ASAN_CMAKE_FLAGS = $(CHECK_CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ \
	"-DKESTRINE_MOCKUP_SANITIZERS=address;undefined" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: run test check check-format check-tidy check-asan check-tsan format bench install \
	uninstall package package-test fuzz deps configure build clean

# Only the program (and its window's module), not the tests and benchmarks.
run: configure
	cmake --build "$(BUILD_DIR)" --target kestrine-mockup --parallel $(JOBS)
	"$(PROGRAM)"

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure --parallel $(JOBS)

# What CI runs after `test`: the format check, clang-tidy, then every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the jobs' and the terminal's tests
# under ThreadSanitizer.
check: check-format check-tidy check-asan check-tsan

# Fails on any file of src/ and tests/ that clang-format would change; `make format` changes
# them.
check-format:
	./scripts/install-deps.sh check
	./scripts/format.sh --check

format:
	./scripts/install-deps.sh check
	./scripts/format.sh

# clang-tidy with .clang-tidy over src/ (TIDY_FOLDERS), as the sanitized build
# compiles them; fails on any finding. Needs that build configured only, not built.
check-tidy:
	./scripts/install-deps.sh check
	cmake -S . -B "$(CHECK_BUILD_DIR)" $(ASAN_CMAKE_FLAGS)
	./scripts/tidy.sh "$(CHECK_BUILD_DIR)" $(JOBS) $(TIDY_FOLDERS)

# With clang, whose warnings add to g++'s and whose UBSan writes its reports where it is told
# (g++ 12's writes them to standard error when ASan runs beside it, where a test may swallow
# them).
check-asan:
	./scripts/install-deps.sh check
	cmake -S . -B "$(CHECK_BUILD_DIR)" $(ASAN_CMAKE_FLAGS)
	cmake --build "$(CHECK_BUILD_DIR)" --parallel $(JOBS)
	./tests/scripts/sanitized_ctest.sh "$(CHECK_BUILD_DIR)" --parallel $(JOBS)

# Only the programs whose tests run threads are built. With g++: clang 14's ThreadSanitizer
# fails its own check in a child that QProcess starts.
check-tsan:
	./scripts/install-deps.sh check
	cmake -S . -B "$(TSAN_BUILD_DIR)" $(CHECK_CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=g++ \
		-DKESTRINE_MOCKUP_SANITIZERS=thread
	cmake --build "$(TSAN_BUILD_DIR)" --target jobs_tests cli_tests --parallel $(JOBS)
	./tests/scripts/sanitized_ctest.sh "$(TSAN_BUILD_DIR)" --parallel $(JOBS) \
		-L '^(jobs_tests|cli_tests)$$'

install: build
	cmake --install "$(BUILD_DIR)" --prefix "$(PREFIX)"

# Removes every file that the last `make install` listed in the build folder, and the
# folders under PREFIX that this leaves empty.
uninstall:
	cmake -DKM_MANIFEST="$(BUILD_DIR)/install_manifest.txt" -DKM_PREFIX="$(PREFIX)" \
		-P cmake/uninstall.cmake

# A .deb here, a .dmg on macOS, in the build folder.
package: build
	cmake --build "$(BUILD_DIR)" --target package

# Not part of `test`: checks the .deb with lintian, installs it into this machine with
# apt-get (as root), runs the installed program, removes the package again and checks that
# nothing of it is left.
package-test: package
	./scripts/install-deps.sh package
	./tests/scripts/package_test.sh "$(BUILD_DIR)"

bench: build
	@for program in "$(BUILD_DIR)"/bench/*_bench; do echo "== $$program"; "$$program"; done

# Not part of `test`: builds the libFuzzer targets with clang in their own folder and runs
# each for FUZZ_SECONDS, one after the other.
fuzz:
	./scripts/install-deps.sh fuzz
	cmake -S . -B "$(FUZZ_BUILD_DIR)" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF \
		-DKESTRINE_MOCKUP_BUILD_BENCHMARKS=OFF -DKESTRINE_MOCKUP_BUILD_FUZZERS=ON
	cmake --build "$(FUZZ_BUILD_DIR)" --target km_fuzzers --parallel $(JOBS)
	./fuzz/run.sh "$(FUZZ_BUILD_DIR)" $(FUZZ_SECONDS)

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B "$(BUILD_DIR)" -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS)

build: configure
	cmake --build "$(BUILD_DIR)" --parallel $(JOBS)

clean:
	rm -rf "$(BUILD_DIR)" "$(FUZZ_BUILD_DIR)" "$(CHECK_BUILD_DIR)" "$(TSAN_BUILD_DIR)"
