# The two commands of the README. Each installs what is missing, configures and builds.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# On macOS the program is the application bundle's.
ifeq ($(shell uname -s),Darwin)
PROGRAM = $(BUILD_DIR)/src/app/kestrine mockup.app/Contents/MacOS/kestrine mockup
else
PROGRAM = $(BUILD_DIR)/src/app/kestrine-mockup
endif

.PHONY: run test bench deps configure build clean

run: build
	"$(PROGRAM)"

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure --parallel $(JOBS)

bench: build
	@for program in "$(BUILD_DIR)"/bench/*_bench; do echo "== $$program"; "$$program"; done

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B "$(BUILD_DIR)" -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build "$(BUILD_DIR)" --parallel $(JOBS)

clean:
	rm -rf "$(BUILD_DIR)"
