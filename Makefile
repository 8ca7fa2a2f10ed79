# The two commands that do everything on a fresh Debian 12 machine:
#   make run    build and start the installer under Wine
#   make test   build and run every test
# Product: build/i686 (the 32-bit installer). Tests run in the build of the Wine flavour this kernel
# can execute (scripts/wine-env.sh): build/i686 with 32-bit Wine, or build/x86_64 with 64-bit Wine.
JOBS ?= $(shell nproc)
TEST_ARCH := $(shell bash -c 'source scripts/wine-env.sh && echo $$QORV_ARCH')

.PHONY: all setup build run test clean
all: build

setup:
	@scripts/setup.sh

build/%/build.ninja: | setup
	cmake -S . -B build/$* -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-toolchain.cmake -DQORV_ARCH=$* >/dev/null

build: setup build/i686/build.ninja build/$(TEST_ARCH)/build.ninja
	cmake --build build/i686 -j $(JOBS)
	@[ "$(TEST_ARCH)" = i686 ] || cmake --build build/$(TEST_ARCH) -j $(JOBS)

run: build
	@scripts/run.sh build/$(TEST_ARCH)

test: build
	@scripts/test.sh build/$(TEST_ARCH)

clean:
	rm -rf build
