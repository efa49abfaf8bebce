# The commands of the README. Each installs what is missing, configures and builds.
BUILD_DIR ?= build
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
BUILD_TYPE ?= Release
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

.PHONY: run test bench install uninstall package package-test fuzz deps configure build clean

# Only the program (and its window's module), not the tests and benchmarks.
run: configure
	cmake --build "$(BUILD_DIR)" --target kestrine-mockup --parallel $(JOBS)
	"$(PROGRAM)"

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure --parallel $(JOBS)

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

# Not part of `test`: installs the .deb into this machine with apt-get (as root), runs the
# installed program, removes the package again and checks that nothing of it is left.
package-test: package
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
	cmake -S . -B "$(BUILD_DIR)" -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build "$(BUILD_DIR)" --parallel $(JOBS)

clean:
	rm -rf "$(BUILD_DIR)" "$(FUZZ_BUILD_DIR)"
