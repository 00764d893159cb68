# Fixture interface files, compiled into this test only.
target_sources(${name} PRIVATE ${dir}/fixtures/interfaceloader.qrc)
