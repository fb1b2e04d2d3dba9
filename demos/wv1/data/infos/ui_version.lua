-- Per-version changes of panel widgets. Version is a tag the running copy carries, or
-- "!" followed by a tag it must not carry. An entry with IsVisible = false only hides the
-- widget; a visible one may also change its off and over images and its text.
UIVersion = {
}
