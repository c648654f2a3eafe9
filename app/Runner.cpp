// placeholder, replaced by the runner
