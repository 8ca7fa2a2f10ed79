# The two commands that do everything on a fresh Debian 12 machine:
#   make run    build and start the installer under Wine
#   make test   build and run every test
# Product: $(BUILD)/i686 (the 32-bit installer). Tests run in the build of the Wine flavour this kernel
# can execute (scripts/wine-env.sh): $(BUILD)/i686 with 32-bit Wine, or $(BUILD)/x86_64 with 64-bit Wine.
BUILD ?= build
export QORV_BUILD_ROOT := $(abspath $(BUILD))
JOBS ?= $(shell nproc)
TEST_ARCH := $(shell bash -c 'source scripts/wine-env.sh && echo $$QORV_ARCH')

.PHONY: all setup build run test bench clean
all: build

setup:
	@scripts/setup.sh

$(BUILD)/%/build.ninja: | setup
	cmake -S . -B $(BUILD)/$* -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-toolchain.cmake -DQORV_ARCH=$* >/dev/null

build: setup $(BUILD)/i686/build.ninja $(BUILD)/$(TEST_ARCH)/build.ninja
	cmake --build $(BUILD)/i686 -j $(JOBS)
	@[ "$(TEST_ARCH)" = i686 ] || cmake --build $(BUILD)/$(TEST_ARCH) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)/$(TEST_ARCH)

test: build
	@scripts/test.sh $(BUILD)/$(TEST_ARCH)

bench: build
	@bench/run.sh $(BUILD)/$(TEST_ARCH)

clean:
	rm -rf $(BUILD)
