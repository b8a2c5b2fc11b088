# The export's portable half.
fig_add_test(export_paths_test SOURCES export_paths_test.cpp LIBS figcore)
fig_add_test(macro_list_test SOURCES macro_list_test.cpp LIBS figcore)
fig_add_test(fit_path_test SOURCES fit_path_test.cpp LIBS figcore)
fig_add_test(export_job_test SOURCES export_job_test.cpp LIBS figcore)
fig_add_test(export_design_test SOURCES export_design_test.cpp LIBS figcore)
fig_add_test(export_done_test SOURCES export_done_test.cpp LIBS figcore)
