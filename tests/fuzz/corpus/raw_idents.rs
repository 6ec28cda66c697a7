pub(in crate::r#mod) struct r#Type<r#T> { r#match: r#T, _x: () }
