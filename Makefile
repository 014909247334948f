# make run    install what is missing, build, start the main job
# make test   build the normal and the sanitizer configuration, run every test
# make bench  build and run the benchmarks
# make build  build the normal configuration only
# make fuzz   build the fuzz targets (clang, sanitizers) and run each FUZZ_SECONDS
#             with FUZZ_JOBS worker processes (default: one per core)
# make deb    build the Debian package build/tqx_<version>_<arch>.deb
# make test-install  install that package into a disposable Debian root and
#             use it there as an ordinary user (needs root and Debian's mirror)

JOBS  ?= 2
FUZZ_SECONDS ?= 60
BUILD := build
ASAN  := build-asan

.PHONY: all deps build build-asan test test-fast run bench fuzz deb test-install clean

all: build

deps:
	@scripts/install-deps

# A change of the presets (the sanitizer build's compiler) configures anew.
$(BUILD)/build.ninja: CMakePresets.json
	cmake --preset default

$(ASAN)/build.ninja: CMakePresets.json
	cmake --preset asan

build: deps $(BUILD)/build.ninja
	cmake --build --preset default -j $(JOBS)

build-asan: deps $(ASAN)/build.ninja
	cmake --build --preset asan -j $(JOBS)

test: build build-asan
	@echo "== tests (optimised build) =="
	ctest --preset default -j $(JOBS)
	@echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer) =="
	ctest --preset asan -j $(JOBS)

# Only the optimised build, for quick local runs.
test-fast: build
	ctest --preset default -j $(JOBS)

run: build
	@scripts/run "$(CURDIR)/$(BUILD)"

bench: build
	cmake --build --preset default --target run_benchmarks

fuzz: deps $(ASAN)/build.ninja
	cmake --build --preset asan -j $(JOBS) --target fuzzers
	fuzz/run_fuzz.sh campaign $(FUZZ_SECONDS) $(ASAN)/fuzz fuzz $(ASAN)/fuzz/fuzz_*

# The package from the optimised build's tree: its install into a staging
# folder and CPack's DEB generator, no second compile.
deb: build
	cd $(BUILD) && cpack
	@ls $(BUILD)/tqx_*.deb

test-install: deb
	tests/install/package_install_test.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN)
