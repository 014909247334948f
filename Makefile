# make run    install what is missing, build, start the main job
# make test   build the normal and the sanitizer configuration, run every test
# make bench  build and run the benchmarks
# make build  build the normal configuration only

JOBS  ?= 2
BUILD := build
ASAN  := build-asan

.PHONY: all deps build build-asan test test-fast run bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake --preset default

$(ASAN)/build.ninja:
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

clean:
	rm -rf $(BUILD) $(ASAN)
