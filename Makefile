# The two commands that do everything on a fresh Debian 12 machine:
#   make run    build and start the installer under Wine
#   make test   build and run every test
# Product: $(BUILD)/i686 (the 32-bit installer). Tests run in the build of the Wine flavour this kernel
# can execute (scripts/wine-env.sh): $(BUILD)/i686 with 32-bit Wine, or $(BUILD)/x86_64 with 64-bit Wine.
BUILD ?= build
export QORV_BUILD_ROOT := $(abspath $(BUILD))
JOBS ?= $(shell nproc)
# Read only in recipes, so only once the setup has run: on a fresh machine the 32-bit loader that
# makes the i686 flavour runnable comes with the 32-bit Wine the setup installs.
TEST_ARCH = $(shell bash -c 'source scripts/wine-env.sh && echo $$QORV_ARCH')

.PHONY: all setup build run test bench clean
all: build

setup:
	@scripts/setup.sh

build: setup
	@for arch in $(sort i686 $(TEST_ARCH)); do \
	    [ -f $(BUILD)/$$arch/build.ninja ] || \
	        cmake -S . -B $(BUILD)/$$arch -G Ninja -DCMAKE_BUILD_TYPE=Release \
	              -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-toolchain.cmake -DQORV_ARCH=$$arch >/dev/null || exit 1; \
	    echo "cmake --build $(BUILD)/$$arch -j $(JOBS)"; \
	    cmake --build $(BUILD)/$$arch -j $(JOBS) || exit 1; \
	done

run: build
	@scripts/run.sh $(BUILD)/$(TEST_ARCH)

test: build
	@scripts/test.sh $(BUILD)/$(TEST_ARCH)

bench: build
	@bench/run.sh $(BUILD)/$(TEST_ARCH)

clean:
	rm -rf $(BUILD)
