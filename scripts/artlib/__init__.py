"""Modules of the art generators in scripts/ (one module a scene)."""
