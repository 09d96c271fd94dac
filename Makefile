# A thin wrapper over CMake: `make run` and `make test` are all a newcomer needs.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build run test sanitize-test bench fuzz format clean windows-test

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds, writes the example profiles once, and starts the program among them.
run: build
	@test -f examples/.complete || $(BUILD)/make_example_profiles --folder examples
	cd examples && ../$(BUILD)/superpose

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DSUPERPOSE_SANITIZE=ON $(CMAKE_FLAGS)"

bench:
	$(MAKE) build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)"
	bench/run_benchmarks.sh build-release

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-release

# The Windows version, cross-built with mingw-w64; its test suite runs under wine.
windows-test:
	BUILD=build-windows JOBS=$(JOBS) .ci/windows-test.sh
